// make_dictionary: writes a generated learner's dictionary (see shared/generated_dictionary.h) as the
// program saves dkl.ocb, to try the program with a dictionary of real size.
//
//   make_dictionary MEGABYTES FILE     e.g. make_dictionary 5 build/program/dkl.ocb
//
// Exit status 0 when written, 1 when the file cannot be written, 2 on a usage error.
#include "shared/generated_dictionary.h"

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const double megabytes = argc == 3 ? std::atof(argv[1]) : 0;
    if (megabytes <= 0) {
        std::cerr << "usage: make_dictionary MEGABYTES FILE\n";
        return 2;
    }
    if (!bench::writeGeneratedDictionary(argv[2], static_cast<size_t>(megabytes * 1'000'000))) {
        std::cerr << "make_dictionary: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
