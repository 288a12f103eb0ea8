#include <cstdio>

int main()
{
    std::printf("Kurvex %s\n", KURVEX_VERSION);
    return 0;
}
