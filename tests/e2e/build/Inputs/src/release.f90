C     Fixed form, and a macro, in a source whose suffix asks for
C     neither: its properties in CMakeLists.txt ask for both.
      module release
      implicit none
      integer, parameter :: edition = EDITION
      end module release
