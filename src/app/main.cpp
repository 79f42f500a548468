#include "app/AppMain.h"

// The engine takes the arguments without the program name, as a Windows command line holds them.
int main(int argc, char** argv)
{
    return SLV::AppMain(argc > 0 ? argc - 1 : 0, argc > 0 ? argv + 1 : argv);
}
