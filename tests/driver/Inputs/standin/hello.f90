program hello
  print *, "hello from brenn"
end program hello
