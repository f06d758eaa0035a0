// Placeholder entry point until the main window exists.
#include <cstdio>

int main() {
    std::puts("Quiescia: the main window is not built yet; this build contains the data layer only.");
    return 0;
}
