// make_dictionary: writes a generated learner's dictionary (see shared/generated_dictionary.h) as the
// program saves dkl.ocb, to try the program with a dictionary of real size.
//
//   make_dictionary MEGABYTES FILE [BASE]    e.g. make_dictionary 5 build/program/dkl.ocb data/dkl.ocb
//
// The records of BASE (a dkl.ocb), when given, are among the generated ones.
// Exit status 0 when written, 1 when a file cannot be read or written, 2 on a usage error.
#include "shared/generated_dictionary.h"

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const double megabytes = argc == 3 || argc == 4 ? std::atof(argv[1]) : 0;
    if (megabytes <= 0) {
        std::cerr << "usage: make_dictionary MEGABYTES FILE [BASE]\n";
        return 2;
    }
    common::TextHolder base;
    if (argc == 4 && !base.load(argv[3])) {
        std::cerr << "make_dictionary: cannot read " << argv[3] << '\n';
        return 1;
    }
    if (!bench::writeGeneratedDictionary(argv[2], static_cast<size_t>(megabytes * 1'000'000), base.text())) {
        std::cerr << "make_dictionary: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
