/*
 * Shared fixture for the raterix-cli tests: SetUp makes a fresh directory with mkdtemp, TearDown
 * removes it with its contents, and Run passes it to RunCli with each run's arguments. The two
 * environment lists fix the locale a run sees, and ParseJson turns standard output into a JSON
 * object.
 */
#pragma once

#include "CliProcess.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

inline const std::vector<std::string> EnglishC{"LC_ALL=C", "LANG=C"};
// German numeric locale, with LANG left at C.
inline const std::vector<std::string> GermanLocale{"LC_ALL=de_DE.UTF-8", "LANG=C"};

// Each test runs raterix-cli with its output files in a fresh temporary directory.
class TCliTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char *tmp = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp; mkdtemp fills in the six X's in place, so
        // FWorkDir takes the created name.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/raterix-cli-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        FWorkDir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(FWorkDir); }

    TCliResult Run(const TCliRun &run) const { return RunCli(run, FWorkDir); }
    const std::string &WorkDir() const { return FWorkDir; }

private:
    std::string FWorkDir;
};

inline QJsonObject ParseJson(const std::string &text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    // A parse error or a non-object fails the test but still returns an object, so the caller's
    // checks go on and report as well.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_TRUE(document.isObject());
    return document.object();
}
