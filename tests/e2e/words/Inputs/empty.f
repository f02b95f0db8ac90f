      program main

      end
