// The program entry: the start-up order, one step after the other.
#include "app/startup.h"

int main(int argc, char **argv)
{
    CommandLine cl;
    int status = parse_command_line(argc, argv, &cl);
    if (status >= 0) return status;
    if (cl.import) return import_command(cl.import_options);

    start_data();
    if (cl.check_data) {
        print_data_summary(stdout);
        return 0;
    }
    // The toolkit's steps (interface file, window, event loop) follow here.
    return 0;
}
