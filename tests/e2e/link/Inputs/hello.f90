program hello
  implicit none
  print '(a)', 'hello from the link'
end program hello
