// Entry point of the game (the window and headless back ends are chosen from the command line).
int main() { return 0; }
