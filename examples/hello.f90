program hello
  implicit none
  print '(a)', 'Hello from tulvo'
end program hello
