// vnk-instrument: the emulated instrument.
#include <cstdio>

int main(int argc, char** argv)
{
    std::fprintf(stderr, "vnk-instrument: not yet able to serve a link\n");
    return 1;
}
