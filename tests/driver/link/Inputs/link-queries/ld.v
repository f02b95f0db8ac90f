GNU ld version 2.17.50.0.6 20070731
