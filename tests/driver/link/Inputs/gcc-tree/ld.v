GNU ld (GNU Binutils) 2.40
