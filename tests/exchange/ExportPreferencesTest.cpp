// The export settings read from the configuration in use before the export
// window opens: the row by trimmed name (the default row when no name is in
// use), the format trimmed and upper-cased, and a configuration or column
// that is not there keeps the settings in use.
#include "ExchangeFixture.h"

#include "ExchangeRoom.h"
#include "ProgramState.h"

class ExportPreferences : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        RegistryConnection.Execute("UPDATE Preferences SET ExportAllAbstracts = 1, DefaultExportFormat = 'D' "
                                   "WHERE TVDefault <> 0");
        RegistryConnection.Execute("INSERT INTO Preferences (ConfigName, TVDefault, ExportAllAbstracts) "
                                   "VALUES ('Spare', 0, 2)");
    }
    // Loads the settings with these in use beforehand.
    void load(const QString &configName)
    {
        CurrentConfig.ConfigName = configName;
        ExportAllPref = 9;
        DefaultExportFormatPref = "kept";
        LoadExportPreferences();
    }
};

TEST_F(ExportPreferences, TheConfigurationInUseGivesTheExportSettings)
{
    const struct {
        const char *configName;
        QVariant storedFormat; // of the configuration Spare
        int exportAll;
        const char *format;
    } cases[] = {
        {"Spare", "D", 2, "D"},
        {" Spare  ", " d ", 2, "D"},
        {"Spare", QVariant(), 2, "F"},
        {"Spare", "", 2, "F"},
        {"", "F", 1, "D"},       // no name in use: the default row
        {"Other", "D", 9, "kept"}, // no such configuration
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.configName);
        RegistryConnection.Execute("UPDATE Preferences SET DefaultExportFormat = ? WHERE ConfigName = 'Spare'",
                                   {c.storedFormat});
        load(c.configName);
        EXPECT_EQ(ExportAllPref, c.exportAll);
        EXPECT_EQ(DefaultExportFormatPref, c.format);
    }
}

TEST_F(ExportPreferences, ATableWithoutTheFormatColumnKeepsBothSettings)
{
    RegistryConnection.Execute("ALTER TABLE Preferences DROP COLUMN DefaultExportFormat");
    load("Spare");
    EXPECT_EQ(ExportAllPref, 9);
    EXPECT_EQ(DefaultExportFormatPref, "kept");
}
