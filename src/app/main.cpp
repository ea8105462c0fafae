// The program entry: the start-up order, one step after the other.
#include "app/data_check.h"
#include "app/startup.h"

int main(int argc, char **argv)
{
    CommandLine cl;
    int status = parse_command_line(argc, argv, &cl);
    if (status >= 0) return status;

    start_data();
    if (cl.check_data) {
        print_data_summary(stdout);
        return check_databases(stdout) == 0 ? 0 : 1;
    }
    // The toolkit's steps (interface file, window, event loop) follow here.
    return 0;
}
