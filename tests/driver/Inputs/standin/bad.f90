program bad
  x = = 1
end program bad
