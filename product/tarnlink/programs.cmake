# Tarnlink's own program, which its description packs as "built:Tarnlink".
add_executable(Tarnlink WIN32 ${P_DIR}/main.cpp ${P_DIR}/stored_credentials.cpp)
target_include_directories(Tarnlink PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(Tarnlink PRIVATE ${TARN_PRODUCT_FACTS} advapi32 crypt32)
tarn_program_resources(Tarnlink DESCRIPTION "${P_Description}" ICON ${PROJECT_SOURCE_DIR}/product/icons/tarnlink.ico
                       LEVEL asInvoker PRODUCT "${P_Name}" VERSION ${P_Version} COMPANY "${P_Publisher}")
