# Kieselrechner's program, which its description packs as "built:Kieselrechner":
# the sample's window program, saying this product's name and version.
add_executable(Kieselrechner WIN32 ${PROJECT_SOURCE_DIR}/product/samples/quillnote/quillnote.cpp)
target_link_libraries(Kieselrechner PRIVATE ${TARN_PRODUCT_FACTS})
tarn_program_resources(Kieselrechner DESCRIPTION "${P_Description}" LEVEL asInvoker PRODUCT "${P_Name}"
                       VERSION ${P_Version} COMPANY "${P_Publisher}")
