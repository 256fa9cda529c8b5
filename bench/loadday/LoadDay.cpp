// velmo_loadday <day file>: loads the day file as the program opens a day
// (rows and day list) and prints the number of rows. Exit status 0 when the
// day was read.

#include "core/Globals.h"
#include "store/DayBook.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmo_loadday <day file>\n");
        return 2;
    }
    Day().DayFilePath = QString::fromLocal8Bit(argv[1]);
    if (!LoadDayBook()) return 1;
    std::printf("%d\n", DayBookRowCount());
    return 0;
}
