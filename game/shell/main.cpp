#include <cstdio>

int main() {
    std::puts("Ombrion");
    return 0;
}
