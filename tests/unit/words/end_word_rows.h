// Ends an expansion of the driver's word-row .def files (fe_words.def,
// be_words.def, be_opt_words.def): every row macro they use is undefined
// again. No include guard: each expansion ends with it.
#undef FE_WORD
#undef FE_NUMBER
#undef FE_TEXT
#undef FE_LIST
#undef FE_ENTRY
#undef FE_STEP
#undef BE_ALWAYS
#undef BE_WORD
#undef BE_NUMBER
#undef BE_TEXT
#undef BE_ENTRY
#undef BE_STEP
#undef OPTIM_WORD
#undef OPTIM_NUMBER
#undef OPTIM_TEXT
#undef OPTIM_ENTRY
#undef OPTIM_STEP
#undef LOOP_WORD
#undef LOOP_NUMBER
#undef LOOP_ENTRY
#undef LOOP_STEP
