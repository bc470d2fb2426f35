// The registry of the rooms' interfaces: each place holds what was installed
// in it, the places without an implementation are named, asking for one of
// them ends the program naming it, the start refuses while one is empty,
// and the fakes fill only the empty places.
#include "FakeRooms.h"
#include "MlStringModule.h"
#include "RoomInstallers.h"
#include "ScriptedMessages.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QStringList EveryInterface = {"AbstractCommands", "EntryScreen",    "ValidationBridge",
                                    "CodeLookups",      "ExchangeWindows", "SearchWindows",
                                    "ReportCommands",   "AdminWindows",   "DesktopServices"};

// The fakes of this file, one per interface.
FakeAbstractCommands fakeAbstracts;
FakeEntryScreen fakeEntry;
FakeValidationBridge fakeValidation;
FakeCodeLookups fakeLookups;
FakeExchangeWindows fakeExchange;
FakeSearchWindows fakeSearch;
FakeReportCommands fakeReports;
FakeAdminWindows fakeAdmin;
FakeDesktopServices fakeDesktop;

// One place of the registry: its interface's name, installing this file's
// fake (or nothing) there, and what the registry hands out from it.
struct Place {
    const char *name;
    std::function<void(bool)> install;
    std::function<const void *()> current;
    const void *fake;
};

template <class Interface>
Place place(const char *name, Interface &(*accessor)(), Interface *fake)
{
    return {name, [fake](bool on) { subsystems::install(on ? fake : static_cast<Interface *>(nullptr)); },
            [accessor] { return static_cast<const void *>(&accessor()); }, fake};
}

const QList<Place> &places()
{
    static const QList<Place> all = {
        place<AbstractCommands>("AbstractCommands", subsystems::abstracts, &fakeAbstracts),
        place<EntryScreen>("EntryScreen", subsystems::entry, &fakeEntry),
        place<ValidationBridge>("ValidationBridge", subsystems::validation, &fakeValidation),
        place<CodeLookups>("CodeLookups", subsystems::lookups, &fakeLookups),
        place<ExchangeWindows>("ExchangeWindows", subsystems::exchange, &fakeExchange),
        place<SearchWindows>("SearchWindows", subsystems::search, &fakeSearch),
        place<ReportCommands>("ReportCommands", subsystems::reports, &fakeReports),
        place<AdminWindows>("AdminWindows", subsystems::admin, &fakeAdmin),
        place<DesktopServices>("DesktopServices", subsystems::desktop, &fakeDesktop),
    };
    return all;
}

// Every place emptied; the test program puts fakes back before the next test.
void emptyEveryPlace()
{
    for (const Place &p : places())
        p.install(false);
}

} // namespace

TEST(RoomRegistry, EachPlaceHandsOutWhatWasInstalledThereAndOnlyTheEmptyOnesAreMissing)
{
    emptyEveryPlace();
    EXPECT_EQ(subsystems::missing(), EveryInterface);
    for (const Place &p : places()) {
        SCOPED_TRACE(p.name);
        emptyEveryPlace();
        p.install(true);
        EXPECT_EQ(p.current(), p.fake);
        QStringList others = EveryInterface;
        others.removeOne(p.name);
        EXPECT_EQ(subsystems::missing(), others);
    }
    emptyEveryPlace();
}

TEST(RoomRegistryDeathTest, AskingForAnInterfaceWithoutImplementationEndsTheProgramNamingIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Place &p : places()) {
        SCOPED_TRACE(p.name);
        // The other places filled: only the empty one may be named.
        for (const Place &other : places())
            other.install(true);
        p.install(false);
        EXPECT_DEATH(p.current(), std::string("No implementation of ") + p.name + " is installed");
    }
    emptyEveryPlace();
}

TEST(RoomRegistry, TheFakesFillOnlyTheEmptyPlaces)
{
    emptyEveryPlace();
    subsystems::install(static_cast<SearchWindows *>(&fakeSearch));
    subsystems::install(static_cast<DesktopServices *>(&fakeDesktop));
    InstallFakesForMissingRooms();
    EXPECT_TRUE(subsystems::missing().isEmpty());
    EXPECT_EQ(&subsystems::search(), &fakeSearch);
    EXPECT_EQ(&subsystems::desktop(), &fakeDesktop);
    emptyEveryPlace();
}

TEST(ProgramStartRooms, TheStartRefusesNamingEveryInterfaceWithoutImplementation)
{
    ScriptedMessages messages;
    emptyEveryPlace();
    InstallFakesForMissingRooms();
    EXPECT_TRUE(RoomsAllInstalled());
    EXPECT_TRUE(messages.shown().isEmpty());

    subsystems::install(static_cast<CodeLookups *>(nullptr));
    subsystems::install(static_cast<DesktopServices *>(nullptr));
    EXPECT_FALSE(RoomsAllInstalled());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, TextByNumber(2780).arg("CodeLookups, DesktopServices"));
    EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Critical);
    emptyEveryPlace();
}

TEST(ProgramStartRooms, EveryInterfaceIsImplementedByAnInstalledRoomNotAFake)
{
    emptyEveryPlace();
    InstallRooms();
    EXPECT_TRUE(subsystems::missing().isEmpty()) << subsystems::missing().join(", ").toStdString();
    EXPECT_EQ(dynamic_cast<FakeAbstractCommands *>(&subsystems::abstracts()), nullptr);
    EXPECT_EQ(dynamic_cast<FakeEntryScreen *>(&subsystems::entry()), nullptr);
    EXPECT_EQ(dynamic_cast<FakeValidationBridge *>(&subsystems::validation()), nullptr);
    EXPECT_EQ(dynamic_cast<FakeCodeLookups *>(&subsystems::lookups()), nullptr);
    EXPECT_EQ(dynamic_cast<FakeExchangeWindows *>(&subsystems::exchange()), nullptr);
    EXPECT_EQ(dynamic_cast<FakeSearchWindows *>(&subsystems::search()), nullptr);
    EXPECT_EQ(dynamic_cast<FakeReportCommands *>(&subsystems::reports()), nullptr);
    EXPECT_EQ(dynamic_cast<FakeAdminWindows *>(&subsystems::admin()), nullptr);
    EXPECT_EQ(dynamic_cast<FakeDesktopServices *>(&subsystems::desktop()), nullptr);
    emptyEveryPlace();
}
