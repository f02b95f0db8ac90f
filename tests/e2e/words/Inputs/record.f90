! Writes the integer 258 as one unformatted record.
program record
  open (10, file='record.bin', form='unformatted', status='replace')
  write (10) 258
  close (10)
end program
