// Standard-output capture through a temporary file, and forked children.
#include "support/capture.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

StdoutCapture::StdoutCapture()
{
    fflush(stdout);
    char name[] = "/tmp/tessel-stdout-XXXXXX";
    fileFd = mkstemp(name);
    unlink(name);
    savedFd = dup(STDOUT_FILENO);
    dup2(fileFd, STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture()
{
    restore();
}

void StdoutCapture::restore()
{
    if (savedFd < 0)
        return;
    fflush(stdout);
    dup2(savedFd, STDOUT_FILENO);
    close(savedFd);
    savedFd = -1;
    lseek(fileFd, 0, SEEK_SET);
    char buffer[4096];
    ssize_t n;
    while ((n = read(fileFd, buffer, sizeof buffer)) > 0)
        captured.append(buffer, static_cast<size_t>(n));
    close(fileFd);
}

std::string StdoutCapture::text()
{
    restore();
    return captured;
}

ChildRun runInChild(const std::function<int()>& body)
{
    fflush(stdout);
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {-1, "pipe failed"};
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        dup2(pipeFds[1], STDOUT_FILENO);
        int code = body();
        fflush(stdout);
        _exit(code);
    }
    close(pipeFds[1]);
    ChildRun result{-1, ""};
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.out.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}
