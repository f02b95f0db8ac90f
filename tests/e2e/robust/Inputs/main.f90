program main
  real :: x(8) = 1.0
  call step_a(x)
  call step_b(x)
  call step_c(x)
  print '(a, f10.4)', 'sum', sum(x)
end program main
