// What a DOS program does to measure its memory: nothing (see runtime.cpp); the link-time optimisation
// leaves no trace of the calls.
extern "C" void __dos_measure_start(char*, char*) {}
extern "C" void __dos_measure_end(const char*, const char*, const char*, const char*) {}
