// qxfont (qxfont.h).
#include <iostream>

#include "tools/qxfont/qxfont.h"

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return qxfont::run(args, std::cout, std::cerr);
}
