/* Stands in for the handheld's menu program, /usr/gp2x/gp2xmenu, on the virtual
 * handheld: writes its process id, the folder it was started in, its argv[0] and
 * how many other arguments it got to /run/menu.txt, says one line on standard
 * output, and stays, as the menu does. */
#include <stdio.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    char folder[4096];
    if (!getcwd(folder, sizeof folder))
        return 2;
    FILE* record = fopen("/run/menu.txt.new", "w");
    if (!record)
        return 2;
    fprintf(record, "pid=%d\ncwd=%s\nargv0=%s\nargs=%d\n", (int)getpid(), folder, argv[0], argc - 1);
    if (fclose(record) != 0 || rename("/run/menu.txt.new", "/run/menu.txt") != 0)
        return 2;
    printf("gp2xmenu: the menu\n");
    fflush(stdout);
    for (;;)
        pause();
}
