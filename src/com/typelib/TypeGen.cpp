// vant_typegen idl|members|xmembers|docs FILE: writes the IDL, the C++
// members of the automation object or of the control, or the reference made
// from the member table. Run by the build; `docs` also by hand, to renew docs/.

#include <cstdio>
#include <exception>
#include <fstream>
#include <string_view>

#include "Generators.h"

int main(int argc, char** argv)
{
    const std::string_view What = argc == 3 ? argv[1] : "";
    if (What != "idl" && What != "members" && What != "xmembers" && What != "docs") {
        std::fprintf(stderr, "usage: vant_typegen idl|members|xmembers|docs FILE\n");
        return 2;
    }
    try {
        const std::string Text = What == "idl"        ? Vant::Com::IdlText()
                                 : What == "members"  ? Vant::Com::MembersText()
                                 : What == "xmembers" ? Vant::Com::ControlMembersText()
                                                      : Vant::Com::ReferenceText();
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
