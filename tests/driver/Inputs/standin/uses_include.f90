subroutine uses_include(a)
  include 'sizes.inc'
  real, intent(out) :: a(n)
  a = 0.0
end subroutine uses_include
