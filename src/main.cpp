/*
 * Hands the command-line arguments to tallix98 and returns its result.
 */
#include "app/startup.h"

int main(int argc, char** argv)
{
    return tallix98(argc, argv);
}
