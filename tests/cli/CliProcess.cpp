#include "CliProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<char *> CStrings(std::vector<std::string> &strings)
{
    std::vector<char *> pointers;
    for (std::string &s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

void Check(int error, const char *what)
{
    if (error != 0)
        throw std::runtime_error(std::string(what) + ": " + std::strerror(error));
}

class TSpawnActions
{
public:
    TSpawnActions() { Check(posix_spawn_file_actions_init(&FActions), "file actions"); }
    ~TSpawnActions() { posix_spawn_file_actions_destroy(&FActions); }
    TSpawnActions(const TSpawnActions &) = delete;
    TSpawnActions &operator=(const TSpawnActions &) = delete;

    posix_spawn_file_actions_t *Get() { return &FActions; }

private:
    posix_spawn_file_actions_t FActions;
};

class TSpawnAttributes
{
public:
    // The test ignores SIGPIPE for its own writes; the child gets the default back.
    TSpawnAttributes()
    {
        Check(posix_spawnattr_init(&FAttributes), "spawn attributes");
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        Check(posix_spawnattr_setsigdefault(&FAttributes, &defaults), "spawn attributes");
        Check(posix_spawnattr_setflags(&FAttributes, POSIX_SPAWN_SETSIGDEF), "spawn attributes");
    }
    ~TSpawnAttributes() { posix_spawnattr_destroy(&FAttributes); }
    TSpawnAttributes(const TSpawnAttributes &) = delete;
    TSpawnAttributes &operator=(const TSpawnAttributes &) = delete;

    posix_spawnattr_t *Get() { return &FAttributes; }

private:
    posix_spawnattr_t FAttributes;
};

// A child that stops reading early (after a bad option) closes the pipe: that is no failure.
void WriteAll(int fd, const std::string &bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EPIPE)
            return;
        if (n < 0)
            throw std::runtime_error(std::string("write to child: ") + std::strerror(errno));
        written += static_cast<std::size_t>(n);
    }
}

int WaitFor(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? -WTERMSIG(status) : -1000;
}

} // namespace

TCliResult RunCli(const TCliRun &run, const std::string &workDir)
{
    const std::string inPath = workDir + "/stdin";
    const std::string outPath = workDir + "/stdout";
    const std::string errPath = workDir + "/stderr";

    std::signal(SIGPIPE, SIG_IGN);
    TSpawnActions actions;
    TSpawnAttributes attributes;
    int pipeFds[2] = {-1, -1};
    switch (run.StdinKind) {
    case TStdinKind::sk_File:
        WriteFileBytes(inPath, run.StdinText);
        Check(posix_spawn_file_actions_addopen(actions.Get(), 0, inPath.c_str(), O_RDONLY, 0),
              "stdin");
        break;
    case TStdinKind::sk_Pipe:
        Check(::pipe2(pipeFds, O_CLOEXEC) == 0 ? 0 : errno, "pipe");
        Check(posix_spawn_file_actions_adddup2(actions.Get(), pipeFds[0], 0), "stdin");
        break;
    case TStdinKind::sk_Closed:
        Check(posix_spawn_file_actions_addclose(actions.Get(), 0), "stdin");
        break;
    }
    const int outFlags = O_WRONLY | O_CREAT | O_TRUNC;
    Check(posix_spawn_file_actions_addopen(actions.Get(), 1, outPath.c_str(), outFlags, 0600),
          "stdout");
    Check(posix_spawn_file_actions_addopen(actions.Get(), 2, errPath.c_str(), outFlags, 0600),
          "stderr");

    std::vector<std::string> argv{RATERIX_CLI_PATH};
    argv.insert(argv.end(), run.Args.begin(), run.Args.end());
    std::vector<std::string> env = run.Environment;
    std::vector<char *> argvPointers = CStrings(argv);
    std::vector<char *> envPointers = CStrings(env);

    pid_t pid = 0;
    const int spawnError = posix_spawn(&pid, RATERIX_CLI_PATH, actions.Get(), attributes.Get(),
                                       argvPointers.data(), envPointers.data());
    if (run.StdinKind == TStdinKind::sk_Pipe) {
        ::close(pipeFds[0]);
        if (spawnError == 0)
            WriteAll(pipeFds[1], run.StdinText);
        ::close(pipeFds[1]);
    }
    Check(spawnError, "posix_spawn");

    TCliResult result;
    result.ExitStatus = WaitFor(pid);
    result.Out = ReadFileBytes(outPath);
    result.Err = ReadFileBytes(errPath);
    return result;
}

std::string ReadFileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}
