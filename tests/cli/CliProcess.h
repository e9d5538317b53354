#pragma once

#include <string>
#include <vector>

// How the child's standard input is connected.
enum class TStdinKind
{
    sk_File,
    sk_Pipe,
    sk_Closed
};

struct TCliRun
{
    std::vector<std::string> Args;
    // Exactly the child's environment; nothing is inherited.
    std::vector<std::string> Environment;
    TStdinKind StdinKind = TStdinKind::sk_File;
    std::string StdinText{};
};

struct TCliResult
{
    // The exit status, or minus the signal that ended the child.
    int ExitStatus = -1;
    std::string Out;
    std::string Err;
};

// Runs the built raterix-cli with stdout and stderr captured in files of workDir.
TCliResult RunCli(const TCliRun &run, const std::string &workDir);

std::string ReadFileBytes(const std::string &path);
void WriteFileBytes(const std::string &path, const std::string &bytes);
