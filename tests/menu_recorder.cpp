// Stands in for the handheld's menu program in the hand-over tests: writes the
// folder it was started in, its argv[0] as the caller passed it, and how many
// other arguments it got, to the file named by TESSEL_MENU_RECORD.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const char* record = std::getenv("TESSEL_MENU_RECORD");
    char folder[4096];
    if (!record || !getcwd(folder, sizeof folder))
        return 2;
    FILE* out = std::fopen(record, "w");
    if (!out)
        return 2;
    std::fprintf(out, "cwd=%s\nargv0=%s\nargs=%d\n", folder, argv[0], argc - 1);
    return std::fclose(out) == 0 ? 0 : 2;
}
