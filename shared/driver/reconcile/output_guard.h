// What a run may write under the user's names, checked before any tool
// runs: no output name that names no file, no output that is one of the
// run's inputs, and no kept intermediate written through a planted link.
#pragma once

// "-o" names that are empty once their trailing separators are cut ("/"):
// command-line error output_names_no_file1, status 1.
void refuse_empty_output_names();

// Every file the run will write under a name of the user's (the link's
// output, each source's object, or its assembly file under "-S", the
// preprocessed output, the intermediates "-save-temps" and "-keep" keep, the
// diagnostic file asked for) against every input the command line names
// (sources, objects, libraries, options and response files): the same file
// (device and inode), or, where neither exists yet, the same resolved path,
// is command-line error input_is_output1 naming the input, status 1.
void refuse_outputs_onto_inputs();

// The intermediates "-save-temps" and "-keep" keep in the current directory
// (the preprocessed source, the assembly file, the object, the backup
// assembly file) are never written through a symbolic link: one under such
// a name is error kept_intermediate_is_link1 and ends the run with 1.
void refuse_planted_links();
