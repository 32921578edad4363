// The program of tessaron_layer_check(): it is only linked, never run.
int main() { return 0; }
