/*
 * Surrounds the staging code with fakes and works its modal result window from a timer. SetUp puts
 * the recording calls, the grid and the bridge in place and blanks the layout; a test then fills
 * in a case and arms the window watch before it starts the staging. The watch has to be armed
 * first, because a modal window holds up the test until it is closed. What the window showed is
 * kept in the fixture for checking afterwards.
 */
#include "StagingFixture.h"

#include "StagingCard.h"
#include "frmCollabResult.h"

#include "MlStringModule.h"
#include "ProgramState.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

int callsOfName(const staging::RecordingCalls &calls, const QByteArray &name)
{
    int n = 0;
    for (const auto &call : calls.calls)
        n += call.name == name;
    return n;
}

void StagingFixture::SetUp()
{
    ShippedDataFixture::SetUp();
    subsystems::install(&grid);
    subsystems::install(&bridge);
    staging::InstallStagingCalls(&calls);
    TextLanguage = 1033;
    LanguageID = 1033;
    CSCalculationPref = 7;
    CSInputChanged = false;
    AbstractChanged = false;
    // Field indexes start at 1, so the loop includes FieldsCount(). Blank text and row -1 keep a
    // test from finding values or grid rows it did not set.
    for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i) {
        CurrentLayout->setFieldvalue(i, QString());
        CurrentLayout->setFieldRow(i, -1);
    }
    calls.texts["CStage_VB_get_version"] = "020550";
}

void StagingFixture::TearDown()
{
    // The timer goes first because its callback writes into this fixture. The calls and the bridge
    // are members too, so the program must let go of them before they are destroyed.
    watch.reset();
    staging::InstallStagingCalls(nullptr);
    subsystems::install(static_cast<ValidationBridge *>(nullptr));
    CSCalculationPref = 0;
    CSInputChanged = false;
    ShippedDataFixture::TearDown();
}

void StagingFixture::breastCase(const QString &dxDate)
{
    const QList<QPair<QString, QString>> values = {
        {"DxDate", dxDate},        {"PSite", "C509"},       {"HistTypeICDO3", "8500"}, {"BehaviorICDO3", "3"},
        {"Grade", "2"},            {"AgeDx", "055"},        {"CSTumorSize", "015"},    {"CSExt", "10"},
        {"CSSizeExtEval", "3"},    {"CSLymphNodes", "00"},  {"CSNodesEval", "3"},      {"CSMetsDx", "00"},
        {"CSMetsEval", "0"},       {"CSSSF1", "010"},       {"CSSSF2", "010"},         {"CSSSF3", "000"},
        {"CSSSF4", "000"},         {"CSSSF5", "000"},       {"CSSSF6", "010"}};
    for (const auto &[name, value] : values)
        setField(name, value);
    CurrentLayout->setFieldvalue(CurrentLayout->IndexByNAACCRItemNo(820), "00");
    CurrentLayout->setFieldvalue(CurrentLayout->IndexByNAACCRItemNo(830), "12");
}

QString StagingFixture::field(const QString &name) const
{
    const int index = CurrentLayout->IndexByFieldName(name);
    // EXPECT, not ASSERT, because a function that returns a value cannot use the latter; the
    // marker text then spoils the caller's comparison as well.
    EXPECT_GE(index, 1) << name.toStdString();
    return index >= 1 ? CurrentLayout->fieldvalue(index) : QStringLiteral("<missing>");
}

void StagingFixture::setField(const QString &name, const QString &value)
{
    const int index = CurrentLayout->IndexByFieldName(name);
    ASSERT_GE(index, 1) << name.toStdString();
    CurrentLayout->setFieldvalue(index, value);
}

void StagingFixture::whenResultShown(const std::function<void(frmCollabResult &)> &act)
{
    watch = std::make_unique<QTimer>();
    watch->setInterval(5);
    QObject::connect(watch.get(), &QTimer::timeout, [this, act] {
        auto *window = qobject_cast<frmCollabResult *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        // Stopped before act() runs, since a further tick during it could act on the window twice.
        // The texts are copied first because act() may close the window.
        watch->stop();
        resultShown = true;
        shownAjcc = window->txtAjcctnm->text();
        shownSS77 = window->txtSS77->text();
        shownSS2000 = window->txtSS2000->text();
        shownVersion = window->lblVersion->text();
        shownMessage = window->message();
        act(*window);
    });
    watch->start();
}

void StagingFixture::answerResult(bool ok)
{
    whenResultShown([ok](frmCollabResult &window) {
        if (ok)
            window.cmdOk->click();
        else
            window.reject();
    });
}

QByteArray StagingFixture::answerCard(int32_t flags, const QByteArray &message) const
{
    StagingCard card;
    using namespace CStageDatacard;
    const QList<QPair<CardMember, QString>> outputs = {
        {TCode, "12"}, {TDescCode, "c"}, {NCode, "00"}, {NDescCode, "p"}, {MCode, "00"}, {MDescCode, "m"},
        {StageGroupCode, "10"}, {SS1977Code, "1"}, {SS2000Code, "2"},
        {TDisplay, "T1c"}, {TDescDisplay, "c"}, {NDisplay, "N0"}, {NDescDisplay, "p"}, {MDisplay, "M0"},
        {MDescDisplay, ""}, {StageGroupDisplay, "I"}, {SS1977Display, "L"}, {SS2000Display, "RE"}};
    // Each text overwrites as many bytes as it has, so the card keeps its length and a text must
    // fit its member: "12" replaces two bytes at TCode, and the empty MDescDisplay replaces none.
    for (const auto &[member, text] : outputs) {
        QByteArray bytes = text.toLatin1();
        card.bytes().replace(member.offset, bytes.size(), bytes);
    }
    card.setErrorFlags(flags);
    card.bytes().replace(MessageText.offset, message.size(), message);
    return card.bytes();
}
