// Test helpers: catch what the game writes to standard output, in this
// process or in a child that starts from a clean SDL.
#ifndef TESSEL_TEST_CAPTURE_H
#define TESSEL_TEST_CAPTURE_H

#include <functional>
#include <string>

// Collects everything written to standard output between construction and text().
class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    std::string text();

private:
    void restore();
    int savedFd;
    int fileFd;
    std::string captured;
};

struct ChildRun {
    int exitCode;  // -1 when the child did not exit normally
    std::string out;
};

// Runs body in a forked child and returns its standard output and exit status.
ChildRun runInChild(const std::function<int()>& body);

#endif
