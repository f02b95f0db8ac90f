// The option reconciliation: after the reader has set the option globals,
// fix_options_and_globals settles them once, in a fixed order of small
// steps, so that every later step reads the settled values and never
// derives them again. The steps are in reconcile_early (implications and
// conflicts up to the IPO level), reconcile_late (build date, compatibility,
// markers, redirections, the final conflicts), opt_level (the optimisation
// level and its per-level defaults), output_names (the output names and the
// options that only print a fact), output_guard (what the run may write
// under the user's names) and profile_ipo_checks (the profile and IPO
// checks); what they settle beside the option globals is
// reconcile_state.
#pragma once

// Settles every option global. Returns when the run goes on; ends the run
// itself on a conflict that ends it (status 1) and after an option that only
// prints a fact (status 0). main calls it once, before any tool runs.
void fix_options_and_globals();
