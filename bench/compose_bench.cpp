// Placeholder; the composition benchmark follows.
int main() { return 0; }
