# Writes the SHA-256 digest of file IN into file OUT, as 64 hexadecimal digits.
#   cmake -DIN=archive -DOUT=digest -P archive_digest.cmake
file(SHA256 "${IN}" digest)
file(WRITE "${OUT}" "${digest}")
