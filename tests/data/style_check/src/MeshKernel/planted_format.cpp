// Planted: code clang-format would change.
int twice(int v)
{
  return 2*v;
}
