# A GoogleTest program: natively each test is its own ctest entry; under Wine
# the program runs once, so that Wine starts once and not once per test.
function(vant_add_gtest Target)
    if(CMAKE_CROSSCOMPILING)
        add_test(NAME ${Target} COMMAND ${Target})
    else()
        gtest_discover_tests(${Target} DISCOVERY_TIMEOUT 60)
    endif()
endfunction()
