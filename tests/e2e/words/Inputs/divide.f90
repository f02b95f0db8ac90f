! Divides by a zero the compiler cannot see.
program divide
  character(3) :: text = '0.0'
  real :: zero, x
  read (text, *) zero
  x = 1.0 / zero
  print *, 'quotient', x
end program
