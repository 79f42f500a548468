// Program entry. Stays minimal until the application shell is built.
int main(int, char**)
{
    return 0;
}
