// What every search window shares: its criteria are emptied when it is
// first shown and kept when it is shown again (a message box closing over
// it), and Close forgets the window's query.
#include "SearchFixture.h"

#include "ProgramState.h"
#include "frmAbsSearch.h"
#include "frmDeleteSearch.h"
#include "frmDocSearch.h"
#include "frmRegSearch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

class SearchWindowTest : public SearchFixture
{
};

namespace {

template <class W>
std::function<std::unique_ptr<SearchWindow>(QLineEdit *&)> make()
{
    return [](QLineEdit *&name) {
        auto w = std::make_unique<W>();
        name = w->txtNamex;
        return std::unique_ptr<SearchWindow>(std::move(w));
    };
}

} // namespace

TEST_F(SearchWindowTest, CriteriaAreEmptiedAtTheFirstShowingOnlyAndCloseForgetsTheQuery)
{
    const std::pair<const char *, std::function<std::unique_ptr<SearchWindow>(QLineEdit *&)>> windows[] = {
        {"frmAbsSearch", make<frmAbsSearch>()},
        {"frmDeleteSearch", make<frmDeleteSearch>()},
        {"frmDocSearch", make<frmDocSearch>()},
        {"frmRegSearch", make<frmRegSearch>()},
    };
    for (const auto &[name, open] : windows) {
        SCOPED_TRACE(name);
        QLineEdit *txtNamex = nullptr;
        const std::unique_ptr<SearchWindow> w = open(txtNamex);
        EXPECT_EQ(w->objectName(), name);
        txtNamex->setText("LEFT OVER");
        w->lblQueryStatus->setText("old count");
        w->show();
        EXPECT_TRUE(txtNamex->text().isEmpty());
        EXPECT_TRUE(w->lblQueryStatus->text().isEmpty());

        txtNamex->setText("SMITH");
        w->hide();
        w->show();
        EXPECT_EQ(txtNamex->text(), "SMITH");

        SearchSql = "SELECT * FROM ABSTRACTS";
        w->cmdCancel->click();
        EXPECT_TRUE(SearchSql.isEmpty());
        EXPECT_FALSE(w->isVisible());
    }
}
