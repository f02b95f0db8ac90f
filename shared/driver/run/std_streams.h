// Descriptors 0 to 2 at start-up. A driver started with one of them closed
// would hand that number to the first file it or a child opens, and the
// file would then receive what was meant for the stream.
#pragma once

// Opens each of standard input (read-only), standard output and standard
// error (write-only) that is closed on /dev/null. Called first thing in
// main, before anything opens a file; reports nothing and never ends the
// run (a descriptor /dev/null cannot give stays closed, and each child's
// redirections still land where they should).
void open_closed_standard_streams();
