# The rule for the build setting KELVARONDE_UPDATE_HOST, shared by the build and its test.
# kelvaronde_update_host_ok(<host> <result>) sets <result> to TRUE when host is a base address
# the updater may fetch from: https with a host and optionally a port, or plain http to a
# loopback host only (localhost, 127.x.x.x, [::1]), which a developer's own server uses.
function(kelvaronde_update_host_ok host result)
  set(ok FALSE)
  if(host MATCHES "^https://[^/]+/?$")
    set(ok TRUE)
  elseif(host MATCHES "^http://(localhost|127\\.[0-9]+\\.[0-9]+\\.[0-9]+|\\[::1\\])(:[0-9]+)?/?$")
    set(ok TRUE)
  endif()
  set(${result} ${ok} PARENT_SCOPE)
endfunction()
