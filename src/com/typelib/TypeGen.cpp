// vant_typegen idl FILE | docs FILE: writes the IDL or the reference made
// from the member table. Run by the build; `docs` also by hand, to renew docs/.

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>

#include "Generators.h"

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "idl") != 0 && std::strcmp(argv[1], "docs") != 0)) {
        std::fprintf(stderr, "usage: vant_typegen idl|docs FILE\n");
        return 2;
    }
    try {
        const std::string Text = std::strcmp(argv[1], "idl") == 0 ? Vant::Com::IdlText() : Vant::Com::ReferenceText();
        std::ofstream Out(argv[2], std::ios::binary);
        Out << Text;
        Out.close();
        if (!Out) {
            std::fprintf(stderr, "vant_typegen: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const std::exception& E) {
        std::fprintf(stderr, "vant_typegen: %s\n", E.what());
        return 1;
    }
    return 0;
}
