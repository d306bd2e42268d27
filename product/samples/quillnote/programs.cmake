# Quillnote's program, which its description packs as "built:Quillnote".
add_executable(Quillnote WIN32 ${P_DIR}/quillnote.cpp)
target_link_libraries(Quillnote PRIVATE ${TARN_PRODUCT_FACTS})
tarn_program_resources(Quillnote DESCRIPTION "${P_Description}" LEVEL asInvoker PRODUCT "${P_Name}"
                       VERSION ${P_Version} COMPANY "${P_Publisher}")
