# A real FTP server over explicit TLS for the upload tests: serves ROOT to one user on
# 127.0.0.1 with the certificate and key given, on a port the system chooses, printed on the
# first line.  Both the control and the data channel must be protected.
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import TLS_FTPHandler
from pyftpdlib.servers import FTPServer

root, user, password, certificate, key = sys.argv[1:6]


class Handler(TLS_FTPHandler):
    certfile = certificate
    keyfile = key
    tls_control_required = True
    tls_data_required = True


authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
Handler.authorizer = authorizer
server = FTPServer(("127.0.0.1", 0), Handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
